# The Debian packages that `cpack --preset deb` makes (see scripts/package): clip2md with both
# programs, and libquorvel-dev with the library for other builds.
set(CPACK_PACKAGE_NAME clip2md)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "clip2md maintainers <maintainers@users.noreply.c-seed-49a24e80.example>")
set(CPACK_STRIP_FILES ON)

# One package a component; the first line of a component's description is its summary.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps, make the Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME clip2md)
# clip2md loads libcurl at its first download rather than linking it, so dpkg-shlibdeps cannot
# find it: named here, from the version with every option the downloads set (Debian 13's
# libcurl4t64 provides this name).
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION web)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
    "Saves web articles from the clipboard as Markdown
clip2md reads an article's address from the clipboard, downloads the page, takes the title
and the body out of it and saves them as Markdown. quorvel converts HTML to Markdown on the
command line.")
# Certificates for HTTPS, a folder opener, and one way to read the clipboard under Wayland
# or X11 when the X server cannot be asked directly.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "ca-certificates, xdg-utils, wl-clipboard | xclip | xsel")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquorvel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "HTML-to-Markdown converters (static libraries)
The quorvel libraries with their C++20 headers, a CMake package (find_package(quorvel)) and
pkg-config files: the table-driven converter (quorvel::quorvel, quorvel.pc), and the faithful
converter to CommonMark with GitHub tables (quorvel::gfm, quorvel-gfm.pc).")

include(CPack)
