# cmake -DHOW=find_package|add_subdirectory|pkg_config -DPREFIX=... -DLIBDIR=... -DSOURCE_DIR=...
#       -DWORK_DIR=... -DCXX=... -DGENERATOR=... [-DEXTRA_FLAGS=...] -P build_consumer.cmake
# Builds the consumer programs in WORK_DIR against the libraries, the way HOW names, and runs
# them. The libraries come from the installed PREFIX, or for add_subdirectory from their source
# folder.
# EXTRA_FLAGS are what the library was built with and its users need too (sanitizers).
set(consumer_dir "${CMAKE_CURRENT_LIST_DIR}/consumer")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run what)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output
    )
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Neither converter's package may bring libxml2 to its users.
function(require_free_of_libxml2 file)
    file(READ "${file}" content)
    string(TOLOWER "${content}" content)
    if(content MATCHES "xml")
        message(FATAL_ERROR "${file} names libxml2:\n${content}")
    endif()
endfunction()

if(HOW STREQUAL "pkg_config")
    # The prefix is searched first and for our files only, so that no other quorvel.pc can
    # stand in for it.
    run("pkg-config's search path" pkg-config --variable pc_path pkg-config)
    string(STRIP "${output}" system_path)
    set(ENV{PKG_CONFIG_LIBDIR} "${PREFIX}/${LIBDIR}/pkgconfig:${system_path}")
    require_free_of_libxml2("${PREFIX}/${LIBDIR}/pkgconfig/quorvel.pc")
    require_free_of_libxml2("${PREFIX}/${LIBDIR}/pkgconfig/quorvel-gfm.pc")
    separate_arguments(extra_flags UNIX_COMMAND "${EXTRA_FLAGS}")
    foreach(program consumer gfm_consumer)
        set(package quorvel)
        if(program STREQUAL "gfm_consumer")
            set(package quorvel-gfm)
        endif()
        run("pkg-config" pkg-config --cflags --libs ${package})
        separate_arguments(pkg_flags UNIX_COMMAND "${output}")
        string(REPLACE "consumer" "main" source "${program}")
        # The standard is the user's to give: the file carries none.
        run("compiling ${program} with pkg-config's flags"
            "${CXX}" -std=c++20 -Wall -Wextra -Wpedantic -Werror ${extra_flags}
            "${consumer_dir}/${source}.cpp" ${pkg_flags} -o ${program})
    endforeach()
    set(consumers "${WORK_DIR}/consumer" "${WORK_DIR}/gfm_consumer")
else()
    set(configure "${CMAKE_COMMAND}" -S "${consumer_dir}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
        "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
    if(HOW STREQUAL "find_package")
        list(APPEND configure "-DCMAKE_PREFIX_PATH=${PREFIX}")
    elseif(HOW STREQUAL "add_subdirectory")
        list(APPEND configure "-DQUORVEL_SOURCE_DIR=${SOURCE_DIR}/quorvel")
    else()
        message(FATAL_ERROR "HOW must be find_package, add_subdirectory or pkg_config")
    endif()
    run("configuring the consumer" ${configure})
    if(HOW STREQUAL "find_package")
        file(STRINGS "${WORK_DIR}/build/CMakeCache.txt" found REGEX "^quorvel_DIR:")
        if(NOT found MATCHES "=${PREFIX}/")
            message(FATAL_ERROR "find_package took quorvel from elsewhere: ${found}")
        endif()
        string(REGEX REPLACE "^[^=]*=" "" package_dir "${found}")
        foreach(file quorvel-config.cmake quorvel-targets.cmake quorvel-gfm-targets.cmake)
            require_free_of_libxml2("${package_dir}/${file}")
        endforeach()
    endif()
    # Everything: a subdirectory must build whole in a project of its own.
    run("building the consumer" "${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
    set(consumers "${WORK_DIR}/build/consumer" "${WORK_DIR}/build/gfm_consumer")
endif()

foreach(consumer ${consumers})
    run("${consumer}" "${consumer}")
    message(STATUS "${output}")
endforeach()
