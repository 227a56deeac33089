# Test discovery for a test program whose German tests, and tests named In_<locale>,
# need that user locale. Windows fixes the user locale when the process starts: there
# each locale's tests run in a process of their own started under it, alone, since Wine
# writes a starting process's locale into the prefix's user settings, which the others
# read. Elsewhere the tests switch the locale themselves.
set(TALLYCALC_TEST_LOCALES en_US fr_FR pl_PL fr_CH ar_MA)
function(tallycalc_discover_locale_tests target)
  if(WIN32)
    set(others "*German*:*In_de_DE")
    foreach(locale IN LISTS TALLYCALC_TEST_LOCALES)
      string(APPEND others ":*In_${locale}")
    endforeach()
    gtest_discover_tests(${target} TEST_FILTER -${others} PROPERTIES ENVIRONMENT LC_ALL=C.UTF-8)
    gtest_discover_tests(${target} TEST_FILTER *German*:*In_de_DE TEST_SUFFIX .de_DE
                         PROPERTIES ENVIRONMENT LC_ALL=de_DE.UTF-8 RUN_SERIAL TRUE)
    foreach(locale IN LISTS TALLYCALC_TEST_LOCALES)
      gtest_discover_tests(${target} TEST_FILTER *In_${locale} TEST_SUFFIX .${locale}
                           PROPERTIES ENVIRONMENT LC_ALL=${locale}.UTF-8 RUN_SERIAL TRUE)
    endforeach()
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
