# koval_embed_text(<out.cpp> <file> <function>): a source file defining
# `std::string_view koval::embedded::<function>()` that answers the file's text, so a program and
# its tests use the very file that lies in the tree. Editing the file reconfigures.
function(koval_embed_text out file function)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} KOVAL_EMBEDDED_TEXT)
  set(KOVAL_EMBEDDED_FUNCTION ${function})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/EmbeddedText.cpp.in ${out} @ONLY)
endfunction()
