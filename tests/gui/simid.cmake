quarn_gui_test(gui_simid_test simid.cpp mainwindow.h)
if(COMMAND quarn_needs_program_data)
  quarn_needs_program_data(gui_simid_test)
endif()
