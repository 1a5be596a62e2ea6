# link_program_resources(TARGET): links the program's resources, payloads
# included, into an executable. Its image is laid out page-aligned in the
# file, so that Wine maps it instead of reading the 110 MiB of payloads
# into memory before the program starts; Windows loads either layout.
function(link_program_resources target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:resources>)
  target_link_options(${target} PRIVATE -Wl,--file-alignment,4096)
endfunction()
