// Firmware starts once and keeps its state in globals, so every test gets a process of its own.
// A run of a single test stays in this process, where a debugger can follow it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kSecondsForOneTest = 300;

struct Child {
  std::string test;
  FILE* output;
};

pid_t Start(const Child& child) {
  std::fflush(nullptr);
  const pid_t id = fork();
  if (id != 0) return id;
  dup2(fileno(child.output), STDOUT_FILENO);
  dup2(fileno(child.output), STDERR_FILENO);
  alarm(kSecondsForOneTest);
  const std::string filter = "--gtest_filter=" + child.test;
  execl("/proc/self/exe", "test", filter.c_str(), "--gtest_brief=1", nullptr);
  _exit(EXIT_FAILURE);
}

bool FinishOne(std::map<pid_t, Child>& running) {
  int status = 0;
  const Child child = running.extract(wait(&status)).mapped();
  if (status != 0) {
    std::rewind(child.output);
    for (int next; (next = std::fgetc(child.output)) != EOF;) std::putchar(next);
    std::printf("FAILED: %s\n\n", child.test.c_str());
  }
  std::fclose(child.output);
  return status == 0;
}

int RunEachInItsOwnProcess(const std::vector<std::string>& tests) {
  std::map<pid_t, Child> running;
  size_t passed = 0;
  for (const std::string& test : tests) {
    if (running.size() >= std::thread::hardware_concurrency()) passed += FinishOne(running);
    const Child child{test, std::tmpfile()};
    running.emplace(Start(child), child);
  }
  while (!running.empty()) passed += FinishOne(running);
  std::printf("%zu passed, %zu failed\n", passed, tests.size() - passed);
  return passed == tests.size() ? EXIT_SUCCESS : EXIT_FAILURE;
}

class ProcessPerTest : public testing::EmptyTestEventListener {
  // The filter has been applied by now, and no test has started yet.
  void OnTestProgramStart(const testing::UnitTest& program) override {
    if (program.test_to_run_count() < 2) return;
    std::vector<std::string> names;
    for (int s = 0; s < program.total_test_suite_count(); ++s) {
      const testing::TestSuite& suite = *program.GetTestSuite(s);
      for (int t = 0; t < suite.total_test_count(); ++t) {
        const testing::TestInfo& test = *suite.GetTestInfo(t);
        if (test.should_run()) names.push_back(std::string(suite.name()) + "." + test.name());
      }
    }
    const int status = RunEachInItsOwnProcess(names);
    std::fflush(nullptr);
    _exit(status);
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ProcessPerTest);
  return RUN_ALL_TESTS();
}
