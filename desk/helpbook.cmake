# Makes a help book of the toolkit's HTML help (a zip of the page, its project,
# contents and index files) from one help page: every anchor of the page is an
# index entry, so that the help opens at a word. The README page goes with it
# (the page links to it; it tells the desktop program's keys).
# cmake -DPAGE=<zelk.html> -DREADME=<README.html> -DBOOK=<doc.zip> -DWORK=<folder> -P helpbook.cmake
file(READ ${PAGE} html)
get_filename_component(name ${PAGE} NAME)
get_filename_component(stem ${PAGE} NAME_WE)
string(REGEX MATCH "<title>[^<]*</title>" title "${html}")
string(REGEX REPLACE "</?title>" "" title "${title}")
string(REGEX MATCHALL "id=\"[^\"]+\"" anchors "${html}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${PAGE} ${README} DESTINATION ${WORK})
get_filename_component(readme ${README} NAME)
set(head "<html><head><meta charset=\"utf-8\"></head><body>\n<ul>\n")
set(tail "</ul>\n</body></html>\n")
set(entry_begin "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"")
file(WRITE ${WORK}/${stem}.hhc "${head}${entry_begin}${title}\"><param name=\"Local\" value=\"${name}\"></object>\n${entry_begin}README\"><param name=\"Local\" value=\"${readme}\"></object>\n${tail}")
set(index "${head}")
foreach(a ${anchors})
  string(REGEX REPLACE "^id=\"(.*)\"$" "\\1" word "${a}")
  string(APPEND index "${entry_begin}${word}\"><param name=\"Local\" value=\"${name}#${word}\"></object>\n")
endforeach()
string(APPEND index "${tail}")
file(WRITE ${WORK}/${stem}.hhk "${index}")
file(WRITE ${WORK}/${stem}.hhp "[OPTIONS]\nContents file=${stem}.hhc\nIndex file=${stem}.hhk\nTitle=${title}\nDefault topic=${name}\nCharset=UTF-8\n\n[FILES]\n${name}\n${readme}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${BOOK} --format=zip ${stem}.hhp ${stem}.hhc ${stem}.hhk ${name} ${readme}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the help book ${BOOK} could not be made")
endif()
