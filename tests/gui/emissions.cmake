quarn_gui_test(gui_emissions_test emissions.cpp mainwindow.h)
if(COMMAND quarn_needs_program_data)
  quarn_needs_program_data(gui_emissions_test)
endif()
