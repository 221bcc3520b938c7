# cmake -DHOW=find_package|add_subdirectory|pkg_config -DPREFIX=... -DLIBDIR=... -DSOURCE_DIR=...
#       -DWORK_DIR=... -DCXX=... -DGENERATOR=... [-DEXTRA_FLAGS=...] -P build_consumer.cmake
# Builds the consumer program in WORK_DIR against the library, the way HOW names, and runs it.
# The library comes from the installed PREFIX, or for add_subdirectory from its source folder.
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

if(HOW STREQUAL "pkg_config")
    # Only the prefix is searched, so that no other quorvel.pc can stand in for it.
    set(ENV{PKG_CONFIG_LIBDIR} "${PREFIX}/${LIBDIR}/pkgconfig")
    run("pkg-config" pkg-config --cflags --libs quorvel)
    separate_arguments(pkg_flags UNIX_COMMAND "${output}")
    separate_arguments(extra_flags UNIX_COMMAND "${EXTRA_FLAGS}")
    # The standard is the user's to give: the file carries none.
    run("compiling the consumer with pkg-config's flags"
        "${CXX}" -std=c++20 -Wall -Wextra -Wpedantic -Werror ${extra_flags}
        "${consumer_dir}/main.cpp" ${pkg_flags} -o consumer)
    set(consumer "${WORK_DIR}/consumer")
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
    endif()
    # Everything: a subdirectory must build whole in a project of its own.
    run("building the consumer" "${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
    set(consumer "${WORK_DIR}/build/consumer")
endif()

run("the consumer" "${consumer}")
message(STATUS "${output}")
