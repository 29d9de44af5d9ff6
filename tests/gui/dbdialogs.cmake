# Save and Delete through the database message and confirmation dialogs,
# against a real temporary chemical database.
quarn_gui_test(gui_dbdialogs_test dbdialogs.cpp ChemicalScreens.h)
# The information picture and the help files beside the binaries.
if(COMMAND quarn_needs_program_data)
  quarn_needs_program_data(gui_dbdialogs_test)
endif()
