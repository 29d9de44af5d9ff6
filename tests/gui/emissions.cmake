quarn_gui_test(gui_emissions_test emissions.cpp mainwindow.h)
