# tarnwick_embed(TARGET <lib> NAMESPACE <ns> FILES <name>=<path> ...)
# Compiles files into a library (a module's kind) as byte arrays, reachable through
#   std::span<const std::uint8_t> <ns>::embedded(std::string_view name)
# (empty span when the name is unknown) and <ns>::embedded_names().
# Code above the toolkit uses this instead of Qt resources.
function(tarnwick_embed)
  cmake_parse_arguments(ARG "" "TARGET;NAMESPACE" "FILES" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embed_${ARG_TARGET})
  set(out_cpp ${out_dir}/embedded.cpp)
  set(out_h ${out_dir}/${ARG_TARGET}_embedded.h)
  set(entries "")
  set(inputs "")
  foreach(entry IN LISTS ARG_FILES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${entry}" ${after} -1 path)
    if(NOT IS_ABSOLUTE "${path}")
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${path})
    endif()
    list(APPEND entries "${name}=${path}")
    list(APPEND inputs ${path})
  endforeach()
  string(REPLACE ";" "|" entries_arg "${entries}")
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND ${CMAKE_COMMAND} -DOUT_CPP=${out_cpp} -DOUT_H=${out_h} -DNS=${ARG_NAMESPACE}
            "-DENTRIES=${entries_arg}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedGenerate.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedGenerate.cmake
    COMMENT "Embedding files into ${ARG_TARGET}"
    VERBATIM)
  add_library(${ARG_TARGET} ${TARNWICK_MODULE_KIND} ${out_cpp} ${out_h})
  target_include_directories(${ARG_TARGET} PUBLIC ${out_dir})
  target_link_libraries(${ARG_TARGET} PUBLIC tarnwick_options)
endfunction()
