# Copies a folder: JSON as real copies, media as hard links where the file system allows (a copy
# otherwise), so the run costs no disk; the files are only read.
function(copy_folder from to)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${from}" "${from}/*")
  foreach(name IN LISTS files)
    get_filename_component(folder "${to}/${name}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    if(name MATCHES "\\.json$")
      file(COPY_FILE "${from}/${name}" "${to}/${name}")
    else()
      file(CREATE_LINK "${from}/${name}" "${to}/${name}" COPY_ON_ERROR)
    endif()
  endforeach()
endfunction()
