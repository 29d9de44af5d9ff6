quarn_gui_test(gui_mainwindow_test mainwindow.cpp mainwindow.h)

# The workflow tests read the pictures, the help files and the shipped
# chemical database beside the binaries: build them with the test.
# (The copy targets are made after the tests, one per data folder present.)
function(quarn_needs_program_data test)
  foreach(folder Images HelpFiles)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder})
      add_dependencies(${test} quarn_copy_${folder})
    endif()
  endforeach()
  if(TARGET quarn_database)
    add_dependencies(${test} quarn_database)
  endif()
endfunction()
quarn_needs_program_data(gui_mainwindow_test)
