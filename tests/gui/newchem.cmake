# The new chemical screen over a chemical properties screen with a real
# temporary chemical database.
quarn_gui_test(gui_newchem_test newchem.cpp ChemicalScreens.h)
# The help files beside the binaries.
if(COMMAND quarn_needs_program_data)
  quarn_needs_program_data(gui_newchem_test)
endif()
