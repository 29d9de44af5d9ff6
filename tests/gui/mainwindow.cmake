quarn_gui_test(gui_mainwindow_test mainwindow.cpp mainwindow.h)
