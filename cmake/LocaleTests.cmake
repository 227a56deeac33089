# Test discovery for a test program whose German tests need the user locale de_DE.
# Windows fixes the user locale when the process starts: there the German tests run in a
# process of their own started under that locale, alone, since Wine writes a starting
# process's locale into the prefix's user settings, which the others read. Elsewhere the
# tests switch the locale themselves.
function(tallycalc_discover_locale_tests target)
  if(WIN32)
    gtest_discover_tests(${target} TEST_FILTER -*German* PROPERTIES ENVIRONMENT LC_ALL=C.UTF-8)
    gtest_discover_tests(${target} TEST_FILTER *German* TEST_SUFFIX .de_DE
                         PROPERTIES ENVIRONMENT LC_ALL=de_DE.UTF-8 RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${target})
  endif()
endfunction()
