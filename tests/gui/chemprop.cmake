# The chemical properties screen against a real temporary chemical database.
quarn_gui_test(gui_chemprop_test chemprop.cpp ChemicalScreens.h mainwindow.h)
