# cmake -DPREFIX=... -DMANDIR=... -DPROGRAMS="quorvel;clip2md" -P check_manual_pages.cmake
# Each installed program runs, and has a manual page (and clip2md a Chinese one too) that groff renders without a single
# warning and that documents every option its --help names.
find_program(groff groff)
if(NOT groff)
    message(FATAL_ERROR "groff is needed to check the manual pages (scripts/install-deps --tests)")
endif()

# A program's Chinese page, where it has one, is held to the same rules.
set(pages)
foreach(program IN LISTS PROGRAMS)
    list(APPEND pages "${program}:${PREFIX}/${MANDIR}/man1/${program}.1")
endforeach()
list(APPEND pages "clip2md:${PREFIX}/${MANDIR}/zh_CN/man1/clip2md.1")

foreach(entry IN LISTS pages)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 page)
    list(FIND PROGRAMS "${program}" installed)
    if(installed EQUAL -1)
        continue()
    endif()
    if(NOT EXISTS "${page}")
        message(FATAL_ERROR "${page} was not installed")
    endif()
    execute_process(COMMAND "${groff}" -man -Tutf8 -ww "${page}"
        RESULT_VARIABLE status
        OUTPUT_QUIET
        ERROR_VARIABLE warnings
    )
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "groff on ${page} (status ${status}):\n${warnings}")
    endif()

    execute_process(COMMAND "${PREFIX}/bin/${program}" --help
        INPUT_FILE /dev/null
        TIMEOUT 60
        RESULT_VARIABLE status
        OUTPUT_VARIABLE help
        ERROR_VARIABLE errors
    )
    if(NOT status EQUAL 0 OR NOT help MATCHES "^Usage: ${program} ")
        message(FATAL_ERROR "installed ${program} --help: status ${status}\n${help}${errors}")
    endif()
    file(READ "${page}" roff)
    string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
    list(REMOVE_DUPLICATES options)
    foreach(option IN LISTS options)
        # In roff every minus sign of an option is written \-.
        string(REPLACE "-" "\\-" written "${option}")
        string(FIND "${roff}" "${written}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${program} --help names ${option}, which ${page} does not document")
        endif()
    endforeach()
endforeach()
