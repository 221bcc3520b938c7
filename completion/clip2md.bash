# bash completion for clip2md: its options, and files or folders for their values.
_clip2md() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        -o|--output-dir)
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --cookies|--page)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-o --output-dir --no-open --images --front-matter --gfm
            --cookies --any-site --page --stdout --no-config -h --help -V --version' -- "$cur"))
    fi
}
complete -o default -F _clip2md clip2md
