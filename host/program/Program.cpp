#include "host/program/Program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Application.h"
#include "app/SettingsKeys.h"
#include "device/ShiftReminderScheduler.h"
#include "host/backoffice/DemoAccounts.h"
#include "host/program/DemoOffice.h"
#include "host/program/EditedLineInput.h"
#include "host/program/FolderLock.h"
#include "host/program/FrontEnd.h"
#include "host/program/InstallationFolder.h"
#include "host/program/PipeLineInput.h"
#include "host/program/ProgramOptions.h"
#include "host/program/ScreenNeeds.h"
#include "host/program/SignalWatch.h"
#include "host/program/TerminalSession.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/core/StrayOutput.h"
#include "platform/core/TerminalText.h"
#include "platform/core/TimeZone.h"
#include "platform/net/NetworkConditions.h"
#include "platform/net/NetworkReachability.h"
#include "platform/push/PushService.h"
#include "platform/sensors/PositionSource.h"
#include "platform/soap/SoapRuntime.h"
#include "platform/store/Bundle.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/web/WebEngine.h"
#include "service/ServiceTexts.h"
#include "service/WireNames.h"

namespace host {

namespace {

constexpr const char* ProgramName = "hrclient";

// One line of the program's own on standard error, through the terminal's line writer: the
// paths and texts in it come from outside.
void Say(std::ostream& err, const std::string& line) {
    platform::WriteLine(err, std::string(ProgramName) + ": " + line);
}

// The device token the phone's system hands over after launch; fixed, so replays match.
const std::vector<std::uint8_t> DeviceToken = {
    0x5d, 0x1e, 0x2a, 0x6b, 0x90, 0x33, 0xc4, 0x07, 0x18, 0xfe, 0x41, 0x72, 0x0c, 0xa9, 0x5b, 0x26,
    0xe3, 0x8d, 0x10, 0x4f, 0x67, 0x3a, 0xb2, 0x09, 0xd5, 0x81, 0x2c, 0x44, 0x7e, 0x19, 0x60, 0xcb};

// The application bundle the build installs beside the program: <build>/bundle for
// <build>/host/hrclient, or a bundle folder next to the program.
std::filesystem::path BundleFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find the program's own folder: " + error.message());
    const auto folder = program.parent_path();
    for (const auto& candidate : {folder / "bundle", folder.parent_path() / "bundle"})
        if (std::filesystem::is_regular_file(candidate / platform::Bundle::InfoFileName)) return candidate;
    throw std::runtime_error("no application bundle beside the program (looked for " +
                             (folder / "bundle").string() + " and " +
                             (folder.parent_path() / "bundle").string() + ")");
}

std::optional<std::uint32_t> NetworkFlags(ProgramOptions::Network network) {
    switch (network) {
        case ProgramOptions::Network::Wifi:
            return platform::Reachable;
        case ProgramOptions::Network::Cellular:
            return platform::Reachable | platform::IsWWAN;
        case ProgramOptions::Network::None:
            return 0u;
        case ProgramOptions::Network::Host:
            break;
    }
    return std::nullopt;
}

// A script's virtual clock starts at the same local time in every zone, so that a replay
// shows the same day and the same reminders wherever it runs.
platform::TimePoint ScriptStart() {
    return platform::TimeZone::System().ToInstant(
        {.year = 2026, .month = 1, .day = 1, .hour = 8, .minute = 55});
}

std::chrono::year_month_day Today(platform::Environment& environment) {
    const auto now = platform::TimeZone::Local().ToLocal(environment.GetClock().Now());
    return std::chrono::year_month_day{std::chrono::year(now.year), std::chrono::month(unsigned(now.month)),
                                       std::chrono::day(unsigned(now.day))};
}

// The demo's data folder belongs to the demo: a service address stored by an earlier run (on
// another port, or another demo's) would send the sign-in elsewhere, so it always names the
// back office that runs now. Shift reminders start switched on, as a person would have set
// them on the reminder settings, so that the demo shows its reminders.
void PrepareDemoSettings(DemoOffice& demo) {
    auto& settings = platform::UserDefaults::StandardUserDefaults();
    if (const auto stored = settings.StringForKey(hr::ServiceAddressKey); stored && !stored->empty())
        settings.SetString(demo.Office().ServiceAddress(), hr::ServiceAddressKey);
    if (!settings.StringForKey(hr::AlarmEnabledKey)) {
        settings.SetString(hr::TrueText, hr::AlarmEnabledKey);
        settings.SetString(hr::ShiftReminderScheduler::ShortLeadTimeCode, hr::AlarmLeadTimeKey);
        settings.SetString(std::string(hr::ShiftReminderScheduler::StartKindCode) +
                               hr::ShiftReminderScheduler::KindSeparator +
                               hr::ShiftReminderScheduler::EndKindCode,
                           hr::AlarmKindsKey);
    }
    settings.Synchronize();
}

// The pictures the image picker's photo library offers: the demo's own beside the bundle,
// otherwise the user's picture folder.
std::filesystem::path PhotoLibrary(const std::filesystem::path& bundle, bool demo) {
    std::error_code error;
    if (demo && std::filesystem::is_directory(bundle.parent_path() / "demo-pictures", error))
        return bundle.parent_path() / "demo-pictures";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' &&
        std::filesystem::is_directory(std::filesystem::path(home) / "Pictures", error))
        return std::filesystem::path(home) / "Pictures";
    return {};
}

// Where the person's lines come from: a script file as it stands, the terminal with line
// editing, or standard input; a file or a pipe is read so that a signal can end the wait.
std::unique_ptr<LineInput> Input(std::unique_ptr<LineInput> script, std::istream& in, bool terminal) {
    if (script) return script;
    // Standard output may be a pipe that the engine's processes write to: the prompt goes to
    // the terminal itself.
    if (terminal)
        return std::make_unique<EditedLineInput>("> ", stdin, platform::StrayOutput::TerminalOutput());
    if (&in == &std::cin) return std::make_unique<PipeLineInput>(STDIN_FILENO);
    return std::make_unique<StreamLineInput>(in);
}

bool OutstandingServiceCalls() {
    auto engine = platform::SoapRuntime::CurrentEngine();
    return engine && engine->OutstandingCount() > 0;
}

int RunClient(const ProgramOptions& options, const std::vector<std::string>& args, std::istream& in,
              std::ostream& out, std::ostream& err) {
    std::unique_ptr<LineInput> script;
    if (options.scriptFile) {
        // A folder opens as a stream that reads nothing, which would run as an empty script.
        std::error_code error;
        if (std::filesystem::is_directory(*options.scriptFile, error))
            throw std::runtime_error("cannot read the script " + *options.scriptFile + ": it is a folder");
        if (!platform::File::Exists(*options.scriptFile))
            throw std::runtime_error("cannot read the script " + *options.scriptFile + ": " +
                                     platform::File::NotThere(*options.scriptFile));
        const int fd = ::open(options.scriptFile->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot read the script " + *options.scriptFile);
        script = std::make_unique<PipeLineInput>(fd, true);
    }
    // The client's console lines tell themselves from other programs' as the program's own do.
    platform::Console::SetPrefix(std::string(ProgramName) + ": ");
    const auto folder = InstallationFolder::Resolve(options.dataFolder, options.demo);
    InstallationFolder::Create(folder);
    // Only a folder of the client's own starts afresh: --data ~ never empties the person's files.
    // Looked at before the lock, so that a refused start leaves not even the lock file there.
    if (options.fresh)
        if (const auto foreign = InstallationFolder::Foreign(folder))
            throw std::runtime_error("--fresh refused: the data folder " + folder.string() + " holds " +
                                     *foreign + ", which hrclient did not make; nothing was removed");
    FolderLock lock(folder);
    if (options.fresh) InstallationFolder::Clear(folder);
    const auto bundle = BundleFolder();

    const bool scripted = options.scriptFile.has_value();
    const bool terminal = !scripted && ::isatty(STDIN_FILENO) == 1;

    // Declared before the platform so that it stops after the client's last call has ended.
    std::optional<DemoOffice> demo;
    platform::Environment environment({folder, bundle, scripted, ScriptStart()});
    environment.Service<platform::NetworkConditions>().SetForcedFlags(
        NetworkFlags(options.EffectiveNetwork()));
    if (options.directoryAddress)
        hr::WireNames::Current().SetDirectoryServiceAddress(*options.directoryAddress);
    if (options.demo) {
        demo.emplace(options.demoPort, folder / InstallationFolder::RequestLogName,
                     folder / InstallationFolder::DemoStateName, Today(environment));
        hr::WireNames::Current().SetDirectoryServiceAddress(demo->Office().DirectoryAddress());
        PrepareDemoSettings(*demo);
        environment.Service<platform::PositionSource>().SetFix(DemoOfficeLatitude, DemoOfficeLongitude,
                                                               DemoFixAccuracy);
        for (const auto& line : demo->Introduction()) Say(err, line);
    }
    Say(err, "data folder " + folder.string());
    if (const auto library = PhotoLibrary(bundle, options.demo); !library.empty()) {
        environment.Service<platform::ImagePickerSources>().SetLibraryFolder(library);
        Say(err, "photo library " + library.string() + " (pick NAME in the image picker)");
    }
    if (!scripted) Say(err, "type help for the commands, quit to end");
    // A display that cannot be opened is found before the first command, not at the first page.
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0')
        platform::WebEngine::OpenDisplay();

    FrontEnd frontEnd(environment, {}, OutstandingServiceCalls);
    frontEnd.SetScreenNeeds(ScreenNeeds);
    TerminalSession session(environment, frontEnd, {.echo = !terminal, .stopOnFailure = scripted});
    const auto input = Input(std::move(script), in, terminal);
    auto end = TerminalSession::End::ClientStopped;
    SignalWatch signals([&session](int signal) { session.Signal(signal); });
    std::thread person([&] {
        end = session.Run(*input, out,
                          [] { platform::PushService::Current().DeliverDeviceToken(DeviceToken); });
    });
    std::vector<std::string> commandLine{ProgramName};
    commandLine.insert(commandLine.end(), args.begin(), args.end());
    hr::Application::Main(commandLine);
    // A person at the prompt hears of it at once, not at the next line typed.
    session.ClientStopped();
    environment.MainLoop().Stop();
    person.join();
    if (end == TerminalSession::End::Signalled) {
        Say(err, std::string("ended by ") + SignalWatch::Name(session.EndingSignal()));
        return Program::ExitSignalled + session.EndingSignal();
    }
    if (end == TerminalSession::End::EndOfInput && !scripted) Say(err, "end of input: the program ends");
    if (end == TerminalSession::End::ClientStopped) {
        Say(err, "the client stopped (its last console lines say why)");
        return Program::ExitClientStopped;
    }
    if (end == TerminalSession::End::CommandFailed) {
        Say(err,
            *options.scriptFile + " line " + std::to_string(session.FailedLine()) + ": " + session.Failure());
        return Program::ExitScriptFailed;
    }
    return Program::ExitNormal;
}

}  // namespace

int Program::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    ProgramOptions options;
    try {
        options = ProgramOptions::Parse(args);
    } catch (const ArgumentError& error) {
        Say(err, error.what());
        platform::WriteLine(err, std::string("Try ") + ProgramName + " --help.");
        return ExitBadArguments;
    }
    if (options.help) {
        platform::WriteLines(out, ProgramOptions::HelpText() + "\n" + Command::HelpText());
        return ExitNormal;
    }
    try {
        return RunClient(options, args, in, out, err);
    } catch (const std::exception& error) {
        Say(err, error.what());
        return ExitStartFailed;
    }
}

}  // namespace host
