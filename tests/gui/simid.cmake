quarn_gui_test(gui_simid_test simid.cpp mainwindow.h)
