# velmora_add_forms(<target> <file.form>...): compiles each form file with velmora-formc into
# X.form.cpp and X.form.h in the target's binary directory, which joins the target's own include
# path (privately: no other target includes a form's header), and builds the source into the
# target. X.form.h declares velmora::FormResource_<ClassName>(), the form's binary component
# stream; ClassName is the form file's top class. A syntax error fails the build naming the
# file, line and column.
function(velmora_add_forms target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    message(FATAL_ERROR "velmora_add_forms: ${target} has no sources of its own to add forms to")
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR})
  foreach(form ${ARGN})
    get_filename_component(form_path ${form} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(form_name ${form_path} NAME)
    set(source ${out_dir}/${form_name}.cpp)
    set(header ${out_dir}/${form_name}.h)
    add_custom_command(
      OUTPUT ${source} ${header}
      COMMAND velmora-formc ${form_path} ${source} ${header}
      DEPENDS velmora-formc ${form_path}
      COMMENT "Compiling form ${form_name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${source} ${header})
  endforeach()
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
