# dukanor_write_if_changed(PATH TEXT CHANGED): writes TEXT to PATH unless PATH holds it
# already, so that what is made from the file is not made again for nothing; CHANGED is set
# to whether it wrote.
function(dukanor_write_if_changed path text changed)
  set(_old "")
  if(EXISTS "${path}")
    file(READ "${path}" _old)
  endif()
  if(_old STREQUAL text)
    set(${changed} FALSE PARENT_SCOPE)
  else()
    file(WRITE "${path}" "${text}")
    set(${changed} TRUE PARENT_SCOPE)
  endif()
endfunction()
