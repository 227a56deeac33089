# Fails unless PROGRAM's resource section, listed by RESOURCE_COMPILER, holds the form
# TFORM1 as RCDATA, MAINICON as an icon group, the application manifest as resource 1 of
# type 24 and a version resource with VERSION, and unless OBJDUMP finds PROGRAM stripped.
execute_process(COMMAND ${RESOURCE_COMPILER} -i ${PROGRAM} -O rc
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RESOURCE_COMPILER} cannot read ${PROGRAM}: ${status}")
endif()
foreach(entry "\"TFORM1\" RCDATA" "\"MAINICON\" 14 /\\* RT_GROUP_ICON \\*/" "1 24 /\\* RT_MANIFEST \\*/" "1 VERSIONINFO")
  if(NOT listing MATCHES "\n${entry}\n")
    message(FATAL_ERROR "${PROGRAM} has no resource ${entry}")
  endif()
endforeach()

# The listing quotes the manifest's text line by line, its quotation marks doubled.
string(REGEX MATCH "\n1 24 /\\* RT_MANIFEST \\*/\nBEGIN\n[^\n]*(\n[^\n]*)*\nEND\n" manifest "${listing}")
string(REPLACE "\"\"" "\"" manifest "${manifest}")
set(version "${VERSION}.0.0")
string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+" version "${version}")
foreach(part
    "<assemblyIdentity type=\"win32\" name=\"tallycalc.tallycalc\" version=\"${version}\""
    "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
    "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"
    "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">system</dpiAwareness>"
    "<requestedExecutionLevel level=\"asInvoker\""
    "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>")
  string(FIND "${manifest}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM}'s manifest lacks ${part}:\n${manifest}")
  endif()
endforeach()

string(REPLACE "." ", " numbers "${version}")
foreach(line
    " FILEVERSION ${numbers}" " PRODUCTVERSION ${numbers}"
    "      VALUE \"FileVersion\", \"${version}\"" "      VALUE \"ProductVersion\", \"${VERSION}\""
    "      VALUE \"ProductName\", \"tallycalc\"" "      VALUE \"OriginalFilename\", \"tallycalc.exe\""
    "      VALUE \"FileDescription\", \"tallycalc desktop calculator\"")
  string(FIND "${listing}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM}'s version resource lacks '${line}'")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -h ${PROGRAM} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT sections MATCHES "\\.rsrc")
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}'s sections: ${status}")
endif()
if(sections MATCHES "\\.debug_")
  message(FATAL_ERROR "${PROGRAM} is not stripped:\n${sections}")
endif()
