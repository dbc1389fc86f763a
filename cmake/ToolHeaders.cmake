# The libraries of velkast-check and velkast-pack are Debian's header-only
# packages. Their headers are copied into the build folder, and only the tool
# targets that link velkast_tool_headers see that copy: the mingw compiler
# never reads the host's include folder, and no library header can reach
# Velkast.exe's own code.
set(VELKAST_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the tools' header-only libraries are installed")
set(VELKAST_TOOL_HEADERS ${CMAKE_BINARY_DIR}/tool-headers)

# folder below the include folder, the header that must be there, its package
foreach(library IN ITEMS "nlohmann|json.hpp|nlohmann-json3-dev" "utf8cpp|utf8.h|libutfcpp-dev")
    string(REPLACE "|" ";" library "${library}")
    list(GET library 0 folder)
    list(GET library 1 header)
    list(GET library 2 package)
    if(NOT EXISTS ${VELKAST_HOST_INCLUDE_DIR}/${folder}/${header})
        message(FATAL_ERROR "${VELKAST_HOST_INCLUDE_DIR}/${folder}/${header} is missing: install ${package} "
            "(scripts/setup.sh installs it)")
    endif()
    file(COPY ${VELKAST_HOST_INCLUDE_DIR}/${folder} DESTINATION ${VELKAST_TOOL_HEADERS})
endforeach()

add_library(velkast_tool_headers INTERFACE)
# As system headers: the project's warnings are for its own code.
target_include_directories(velkast_tool_headers SYSTEM INTERFACE ${VELKAST_TOOL_HEADERS})
