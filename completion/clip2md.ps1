# PowerShell completion for clip2md: its options. Load it from the profile:
#   . path\to\clip2md.ps1
Register-ArgumentCompleter -Native -CommandName clip2md, clip2md.exe -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)
    $options = @('-o', '--output-dir', '--no-open', '--images', '--front-matter', '--gfm',
                 '--cookies', '--any-site', '--page', '--stdout', '--no-config', '-h', '--help', '-V',
                 '--version')
    $options | Where-Object { $_ -like "$wordToComplete*" } | ForEach-Object {
        [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterName', $_)
    }
}
