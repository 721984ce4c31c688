corvane_test(platform_tests
  SOURCES SettingsStoreTest.cpp SettingsLockTest.cpp SerialPortTest.cpp LocalMessagingTest.cpp LocalEndpointAbuseTest.cpp DataFolderTest.cpp KeyboardKeysTest.cpp TerminationSignalsTest.cpp DisplayGoneTest.cpp
    FileChooserTest.cpp ProgramStarterTest.cpp PrompterTest.cpp RegularFileTest.cpp SoundTest.cpp
    FileWritersTest.cpp)
# Only the file that reads them gets the sources' folder, so the other
# objects stay the same in every checkout and come from ccache.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FileWritersTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "CORVANE_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\"")

# The other process of the settings lock tests: it writes the settings, or
# holds lock files, until a test kills it.
add_executable(settings-lock-holder ${CMAKE_CURRENT_LIST_DIR}/holder/SettingsLockHolder.cpp)
target_include_directories(settings-lock-holder PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(settings-lock-holder PRIVATE platform Qt6::Core)
set_target_properties(settings-lock-holder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
corvane_test_paths(platform_tests LOCK_HOLDER settings-lock-holder)

# The other process of the display-gone tests: an event loop ended as told.
add_executable(display-gone-holder ${CMAKE_CURRENT_LIST_DIR}/holder/DisplayGoneHolder.cpp)
target_include_directories(display-gone-holder PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(display-gone-holder PRIVATE platform Qt6::Core)
set_target_properties(display-gone-holder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
corvane_test_paths(platform_tests DISPLAY_GONE_HOLDER display-gone-holder)
