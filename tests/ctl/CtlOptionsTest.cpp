// The command line of orvane-ctl: what each accepted form asks for, and the usage errors that
// stop it before the port is touched.

#include <gtest/gtest.h>

#include "OvCtlOptions.h"

namespace {

// Parses args and, when they are refused, records a test failure that carries the parser's
// message; the options are returned either way.
TOvCtlOptions Parse(const std::vector<std::string>& args) {
  TOvCtlOptions o;
  std::string error;
  EXPECT_TRUE(OvCtlParseArgs(args, o, error)) << error;
  return o;
}

TEST(CtlOptions, GlobalOptionsGoBeforeOrAfterTheCommand) {
  // Global options accept both the --name value and --name=value forms, and here they come before
  // the command.
  const TOvCtlOptions a =
      Parse({"--port", "/dev/pts/3", "--baud=115200", "--json", "--timeout", "0.5", "info"});
  EXPECT_EQ(a.Command, EOvCtlCommand::Info);
  EXPECT_EQ(a.Port, "/dev/pts/3");
  EXPECT_EQ(a.Baud, "115200");
  EXPECT_TRUE(a.Json);
  EXPECT_DOUBLE_EQ(a.TimeoutS, 0.5);
  // Here they follow the command and its argument; the timeout, which is not given, stays at 5
  // seconds.
  const TOvCtlOptions b = Parse({"ping", "3", "--port=SIM", "--count", "4", "--ini", "x.ini"});
  EXPECT_EQ(b.Command, EOvCtlCommand::Ping);
  EXPECT_EQ(b.Port, "SIM");
  EXPECT_EQ(b.IniFile, "x.ini");
  EXPECT_EQ(b.BeaconId, 3);
  EXPECT_EQ(b.Count, 4);
  EXPECT_DOUBLE_EQ(b.TimeoutS, 5.0);
}

TEST(CtlOptions, CommandsAndTheirArguments) {
  TOvCtlOptions o = Parse({"settings", "apply", "a.beacon", "--no-save"});
  EXPECT_EQ(o.Command, EOvCtlCommand::SettingsApply);
  EXPECT_EQ(o.File, "a.beacon");
  EXPECT_TRUE(o.NoSave);

  o = Parse({"settings", "get"});
  EXPECT_EQ(o.Command, EOvCtlCommand::SettingsGet);
  EXPECT_EQ(o.File, "");

  o = Parse({"status", "--groups", "env,ATT,comp", "--interval", "0.25"});
  EXPECT_EQ(o.Command, EOvCtlCommand::Status);
  // Group names are matched without regard to case and combine into one mask: env, ATT and comp
  // give 0x23, and all gives 0x3F.
  EXPECT_EQ(o.Groups, 0x23);
  EXPECT_TRUE(o.GroupsGiven);
  // Without --count a status request reads once.
  EXPECT_EQ(o.Count, 1);
  EXPECT_DOUBLE_EQ(o.IntervalS, 0.25);
  EXPECT_EQ(Parse({"status", "--groups", "all"}).Groups, 0x3F);

  // 31 characters fit, however many bytes they take in UTF-8.
  std::string accents;
  // Each \xC3\xA9 is a single two-byte UTF-8 character, so this text is 31 characters in 62 bytes
  // and still fits.
  for (int i = 0; i < 31; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(Parse({"dat", "queue", "set", "1", accents}).Text, accents);

  o = Parse({"echo", "15", "hi there"});
  EXPECT_EQ(o.Command, EOvCtlCommand::Echo);
  EXPECT_EQ(o.BeaconId, 15);
  EXPECT_EQ(o.Payload.value_or("?"), "hi there");
  // Without a payload argument the optional stays empty, which is different from an empty string.
  EXPECT_FALSE(Parse({"echo", "2"}).Payload.has_value());
  // A text that looks like an option follows "--".
  EXPECT_EQ(Parse({"echo", "2", "--count", "3", "--", "--help"}).Payload.value_or("?"), "--help");

  o = Parse({"dat", "send", "0", "to all", "--type", "Request-USBL"});
  EXPECT_EQ(o.Command, EOvCtlCommand::DatSend);
  // DAT send accepts beacon 0, which ping refuses: the ranges are 0 to 15 and 1 to 15.
  EXPECT_EQ(o.BeaconId, 0);
  EXPECT_EQ(o.Text, "to all");
  // Request-USBL selects REQUEST_USBL; the next line shows that without --type the type is
  // REQUEST.
  EXPECT_EQ(o.MsgType, EOvCmdAcoMsgType::REQUEST_USBL);
  EXPECT_EQ(Parse({"dat", "send", "1", "x"}).MsgType, EOvCmdAcoMsgType::REQUEST);
  EXPECT_EQ(Parse({"dat", "queue", "clear"}).Command, EOvCtlCommand::DatQueueClear);
  EXPECT_EQ(Parse({"dat", "queue", "status"}).Command, EOvCtlCommand::DatQueueStatus);

  const struct {
    const char* Name;
    EOvCmdCalAction Action;
  } actions[] = {{"acc-defaults", CAL_ACC_DEFAULTS},
                 {"mag-calc", CAL_MAG_CALC},
                 {"PRES-CALC", CAL_PRES_OFFSET_CALC},
                 {"pres-reset", CAL_PRES_OFFSET_RESET}};
  // Action names match whatever their case, as PRES-CALC shows.
  for (const auto& a : actions) EXPECT_EQ(Parse({"cal", a.Name}).CalAction, a.Action) << a.Name;

  // A monitor runs until stopped unless a count is given.
  EXPECT_EQ(Parse({"monitor"}).Count, 0);
  EXPECT_EQ(Parse({"monitor", "--count", "7"}).Count, 7);
}

TEST(CtlOptions, HelpForTheProgramAndForEachCommand) {
  const struct {
    std::vector<std::string> Args;
    const char* Topic;
  } cases[] = {{{"--help"}, ""},
               {{"help"}, ""},
               {{"ping", "--help"}, "ping"},
               {{"help", "settings", "apply"}, "settings apply"},
               {{"settings", "-h"}, "settings"},
               {{"dat", "queue", "--help"}, "dat queue"}};
  // The topic is made of the words after help, or the command words before --help or -h. Its usage
  // text starts like the program's own.
  for (const auto& c : cases) {
    const TOvCtlOptions o = Parse(c.Args);
    EXPECT_EQ(o.Command, EOvCtlCommand::Help);
    EXPECT_EQ(o.HelpTopic, c.Topic);
    EXPECT_NE(OvCtlUsage(o.HelpTopic).find("Usage: orvane-ctl"), std::string::npos) << c.Topic;
  }
  // The settings topic covers its three commands.
  const std::string settings = OvCtlUsage("settings");
  for (const char* usage : {"settings get [FILE]", "settings apply FILE", "settings reset --yes"})
    EXPECT_NE(settings.find(usage), std::string::npos) << usage;
  // An unknown topic has no usage text at all.
  EXPECT_EQ(OvCtlUsage("bogus"), "");
}

// Each case names only a fragment of the expected message. Among them, settings reset is refused
// without --yes, and a count of -1 is refused.
TEST(CtlOptions, UsageErrorsNameWhatIsWrong) {
  const struct {
    std::vector<std::string> Args;
    const char* Error;
  } cases[] = {
      {{}, "no command given"},
      {{"bogus"}, "unknown command 'bogus'"},
      {{"settings"}, "incomplete command 'settings'"},
      {{"settings", "apply"}, "usage: orvane-ctl settings apply FILE"},
      {{"settings", "reset"}, "add --yes"},
      {{"ping"}, "usage: orvane-ctl ping ID"},
      {{"ping", "0"}, "beacon identifier '0' is not a number from 1 to 15"},
      {{"ping", "16"}, "from 1 to 15"},
      {{"ping", "3x"}, "beacon identifier '3x'"},
      {{"ping", "3", "--count", "-1"}, "--count must be"},
      {{"ping", "3", "--count"}, "--count needs a value"},
      {{"ping", "3", "--groups", "env"}, "'ping' has no option --groups"},
      {{"echo", "2", std::string(32, 'x')}, "PAYLOAD is 32 characters long"},
      {{"dat", "send", "16", "x"}, "from 0 to 15"},
      {{"status", "--groups", "env,bogus"}, "unknown status group 'bogus'"},
      {{"status", "--interval", "nan"}, "--interval must be"},
      {{"dat", "send", "1", "x", "--type", "broadcast"}, "unknown DAT message type"},
      {{"cal", "everything"}, "unknown calibration action 'everything'"},
      {{"--timeout", "0", "info"}, "--timeout must be"},
      {{"--baud", "fast", "info"}, "--baud must be"},
      {{"--bogus", "info"}, "unknown option --bogus"},
      {{"info", "extra"}, "usage: orvane-ctl info"},
      {{"help", "bogus"}, "no help for 'bogus'"},
  };
  // Every refused command line must return false and give an error that contains its fragment.
  for (const auto& c : cases) {
    TOvCtlOptions o;
    std::string error;
    EXPECT_FALSE(OvCtlParseArgs(c.Args, o, error)) << c.Error;
    EXPECT_NE(error.find(c.Error), std::string::npos) << "got: " << error;
  }
}

}  // namespace
