# Writes OUTPUT with the committed version (git's HEAD) of FILE, a path in
# the checkout at SOURCE_DIR, so that the tests read the sample atlas's
# settings as they were committed, not as a person's run or edit left them.
# A source that is no git checkout (an unpacked archive) gives its file as
# it is.
#   cmake -DSOURCE_DIR=... -DFILE=data/sample/Sample.ini -DOUTPUT=... -P committedfile.cmake
find_package(Git QUIET)
set(result 1)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} show HEAD:${FILE}
                  OUTPUT_FILE ${OUTPUT}.part RESULT_VARIABLE result ERROR_QUIET)
endif()
if(result EQUAL 0)
  file(RENAME ${OUTPUT}.part ${OUTPUT})
else()
  file(REMOVE ${OUTPUT}.part)
  file(COPY_FILE ${SOURCE_DIR}/${FILE} ${OUTPUT})
endif()
