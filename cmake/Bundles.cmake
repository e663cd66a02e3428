# hx_add_bundle(target out_file src_dir): packs src_dir into the bundle out_file with the hxbundle tool,
# as a custom target that other targets can depend on. Re-packs when any file under src_dir changes.
function(hx_add_bundle target out_file src_dir)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${src_dir}/*)
  get_filename_component(out_dir ${out_file} DIRECTORY)
  add_custom_command(
    OUTPUT ${out_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND hxbundle ${src_dir} ${out_file}
    DEPENDS hxbundle ${inputs}
    COMMENT "Packing bundle ${out_file}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${out_file})
endfunction()
