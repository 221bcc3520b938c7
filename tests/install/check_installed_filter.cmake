# cmake -DPREFIX=... -DWORK_DIR=... -P check_installed_filter.cmake
# The installed filter converts a file and standard input alike, in either mode.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/page.html" "<h2>Title</h2><ul>\n<li>a</li>\n<li>b</li>\n</ul>")
set(expected_table_driven "\n## Title\n\n- a\n- b\n")
set(expected_gfm "## Title\n\n- a\n- b\n")

foreach(mode IN ITEMS table_driven gfm)
    set(options)
    if(mode STREQUAL "gfm")
        set(options --gfm)
    endif()
    foreach(input IN ITEMS file stdin)
        if(input STREQUAL "file")
            set(command "${PREFIX}/bin/quorvel" ${options} "${WORK_DIR}/page.html")
            set(redirect)
        else()
            set(command "${PREFIX}/bin/quorvel" ${options})
            set(redirect INPUT_FILE "${WORK_DIR}/page.html")
        endif()
        execute_process(COMMAND ${command} ${redirect}
            RESULT_VARIABLE status
            OUTPUT_VARIABLE markdown
            ERROR_VARIABLE errors
        )
        if(NOT status EQUAL 0 OR NOT markdown STREQUAL expected_${mode})
            message(FATAL_ERROR "installed quorvel ${options}, HTML from ${input}: status "
                "${status}, wrote\n[${markdown}]\nexpected\n[${expected_${mode}}]\n${errors}")
        endif()
    endforeach()
endforeach()
