# cmake -D BUILD_DATA=mivo-build-data -D CLI=mivo-cli -D ARGUMENTS=FILE
#       -D FOLDER=DIR -P assembleFresh.cmake
# Assembles an empty program folder DIR with the assemble arguments in FILE
# (one a line) and prints what mivo-cli info says about it.
file(STRINGS ${ARGUMENTS} arguments ENCODING UTF-8)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${BUILD_DATA} --program-dir ${FOLDER} assemble ${arguments}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CLI} --program-dir ${FOLDER} info COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${FOLDER})
