// How ./run starts the client: in its home folder, so that a dialog that opens in the working folder saves there.
#include "Support/ChildProcess.h"
#include "Support/Sandbox.h"

#include <gtest/gtest.h>

namespace
{
class StartClient : public testing::Test, protected eSandbox
{
protected:
    // Runs the script from `workingFolder` with a program that writes down where it runs and what it was given.
    std::string start(const wxString& workingFolder, const std::string& arguments)
    {
        const wxString program = writeFile("program.sh", "#!/bin/sh\npwd > \"$0.out\"\necho \"$@\" >> \"$0.out\"\n");
        chmod(program.utf8_string().c_str(), 0700);
        const std::string command = "cd '" + workingFolder.utf8_string() +
                                    "' && " VELLIX_SOURCE_DIR "/scripts/start-client '" + program.utf8_string() + "' " +
                                    arguments;
        eChildProcess script{{"bash", "-c", command}};
        EXPECT_EQ(script.wait(), 0);
        return readFile(program + ".out");
    }
};

TEST_F(StartClient, RunsTheClientInItsHomeWithTheFilesItIsGivenStillFound)
{
    const wxString checkout = writeFile("checkout/project.vellix", "").BeforeLast('/');
    const wxString home = tempPath("home of the client");
    setenv("VELLIX_HOME", home.utf8_string().c_str(), true);

    EXPECT_EQ(start(checkout, "project.vellix --verbose missing.vellix"),
              home + "\n" + checkout + "/project.vellix --verbose missing.vellix\n");
}
}
