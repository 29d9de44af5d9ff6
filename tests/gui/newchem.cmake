# The new chemical screen over a chemical properties screen with a real
# temporary chemical database.
quarn_gui_test(gui_newchem_test newchem.cpp dbdialogs.h)
