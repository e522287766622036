# Read by ctest after the soak program's tests have been discovered: the soak runs for minutes,
# beyond the suite's default time limit, and carries its own label.
set_tests_properties(Soak.AnHourOfTheBusiestTrafficStaysWithinBounds PROPERTIES
  TIMEOUT 1200 LABELS soak)
