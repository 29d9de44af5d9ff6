# Save and Delete through the database message and confirmation dialogs,
# against a real temporary chemical database.
quarn_gui_test(gui_dbdialogs_test dbdialogs.cpp dbdialogs.h)
