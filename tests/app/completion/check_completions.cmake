# cmake -DPROGRAM=.../clip2md -DCOMPLETIONS=.../completion -P check_completions.cmake
# Every shell's completion offers exactly the long options that clip2md --help names, and the
# bash one, run as bash runs it, completes an option from its start.
execute_process(COMMAND "${PROGRAM}" --help
    INPUT_FILE /dev/null
    RESULT_VARIABLE status
    OUTPUT_VARIABLE help
)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clip2md --help: status ${status}")
endif()
string(REGEX MATCHALL "--[a-z][a-z-]*" wanted "${help}")
list(REMOVE_DUPLICATES wanted)
list(SORT wanted)

foreach(script clip2md.bash _clip2md clip2md.fish clip2md.ps1)
    file(READ "${COMPLETIONS}/${script}" text)
    # fish names a long option "-l name".
    string(REGEX REPLACE "-l ([a-z][a-z-]*)" "--\\1" text "${text}")
    string(REGEX MATCHALL "--[a-z][a-z-]*" offered "${text}")
    list(REMOVE_DUPLICATES offered)
    list(SORT offered)
    if(NOT offered STREQUAL wanted)
        message(FATAL_ERROR "${script} offers ${offered}\nclip2md --help names ${wanted}")
    endif()
endforeach()

find_program(bash bash REQUIRED)
execute_process(COMMAND "${bash}" -c
    "source '${COMPLETIONS}/clip2md.bash'; COMP_WORDS=(clip2md x --no-c); COMP_CWORD=2; _clip2md; echo \"\${COMPREPLY[*]}\""
    OUTPUT_VARIABLE completed
    OUTPUT_STRIP_TRAILING_WHITESPACE
)
if(NOT completed STREQUAL "--no-config")
    message(FATAL_ERROR "bash completes --no-c as '${completed}', not --no-config")
endif()
