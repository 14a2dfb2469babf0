# Run by cpack before it builds the package (CPACK_PRE_BUILD_SCRIPTS): the
# package's Depends come from dpkg-shlibdeps, and without it there would be
# none.
find_program(dpkg_shlibdeps dpkg-shlibdeps)
if(NOT dpkg_shlibdeps)
  message(FATAL_ERROR "dpkg-shlibdeps is not installed (Debian: dpkg-dev): the package's dependencies "
                      "cannot be computed, so no package is built")
endif()
