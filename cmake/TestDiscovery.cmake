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

# Test discovery for a test program that makes windows. On Windows (under Wine, on the X
# display the tests are given) every window of every program shares one keyboard focus and
# one active window: these programs run one at a time, beside the tests that make none.
# They start under C.UTF-8, since a Windows process keeps the locale it starts with.
function(tallycalc_discover_window_tests target)
  if(WIN32)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30
                         PROPERTIES RESOURCE_LOCK display ENVIRONMENT LC_ALL=C.UTF-8)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()
