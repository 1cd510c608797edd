# cmake -DXZ=xz -DSOURCE=file.xz -DTARGET=file -P unpackXz.cmake
# Unpacks beside the target and renames, so a cut-off run leaves no target.
execute_process(COMMAND ${XZ} -dc ${SOURCE} OUTPUT_FILE ${TARGET}.part RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${TARGET}.part)
    message(FATAL_ERROR "xz could not unpack ${SOURCE}: ${result}")
endif()
file(RENAME ${TARGET}.part ${TARGET})
