corvane_test(platform_tests
  SOURCES SettingsStoreTest.cpp SerialPortTest.cpp LocalMessagingTest.cpp LocalEndpointAbuseTest.cpp DataFolderTest.cpp KeyboardKeysTest.cpp TerminationSignalsTest.cpp
    FileChooserTest.cpp ProgramStarterTest.cpp PrompterTest.cpp RegularFileTest.cpp SoundTest.cpp)
