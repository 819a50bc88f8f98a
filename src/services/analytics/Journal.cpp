/*
 * Keeps analytics, attribution and service-layer calls as JSON lines in a local file.
 * InstallJournalProviders creates one JournalProviders and installs it for all three interfaces,
 * so their records share one Journal and stand in the order of the calls. Journal::Write checks
 * the size limit, has MakeWay rotate the file when needed, starts below a cut last line, then
 * appends and flushes. Open sets the stream, the known size and the cut-line flag together, after
 * construction, a rotation or a failed write. Nothing here takes a lock.
 */
#include "services/analytics/Journal.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/Time.h"
#include "engine/core/Uuid.h"
#include "engine/storage/PreferenceStore.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/analytics/AttributionBackend.h"
#include "services/analytics/ServiceLayer.h"

#include <nlohmann/json.hpp>

namespace tolvane {
namespace {

// Starts from an object so that an empty list prints as {} and not as null. A name that occurs
// twice keeps its last value.
Json ToObject(const AttributionBackend::Values& values) {
    Json object = Json::object();
    for (const auto& [name, value] : values) {
        object[name] = value;
    }
    return object;
}

/// The same for as long as the save lasts.
std::string InstallId() {
    constexpr std::string_view Key = "install_id";
    PreferenceStore& store = PreferenceStore::Current();
    // The first call makes the id and later ones find it. RequestInstanceId and Start both ask
    // here, so analytics and attribution report the same id.
    if (store.GetString(Key).empty()) {
        store.SetString(Key, NewUuid());
    }
    return store.GetString(Key);
}

class JournalProviders final : public AnalyticsBackend, public AttributionBackend, public ServiceLayer {
public:
    explicit JournalProviders(const std::filesystem::path& file) : _journal(file) {}

    Task<bool> CheckDependenciesAsync() override { return Task<bool>::FromResult(true); }
    void SetCollection(const Collection& collection) override {
        _journal.Write("collection", {{"analytics", collection.analytics},
                                      {"crash_reports", collection.crashReports},
                                      {"exceptions_fatal", collection.uncaughtExceptionsAreFatal},
                                      {"session_timeout_minutes", collection.sessionTimeout.count()}});
    }
    // Answers on the caller's thread, before it returns.
    void RequestInstanceId(std::function<void(std::string)> answer) override { answer(InstallId()); }
    void SetUserId(std::string_view id) override { _journal.Write("user_id", {{"value", id}}); }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        _journal.Write("user_property", {{"name", name}, {"value", value}});
    }
    void SetCrashUserId(std::string_view id) override { _journal.Write("crash_user_id", {{"value", id}}); }
    void SetCrashKey(std::string_view name, std::string_view value) override {
        _journal.Write("crash_key", {{"name", name}, {"value", value}});
    }
    void LogEvent(std::string_view name, const Parameters& parameters) override {
        Json object = Json::object();
        for (const auto& [key, value] : parameters) {
            // Each alternative keeps its own JSON type: the integer 3 is written as 3, the string
            // "3" with its quotes.
            object[key] = std::visit([](const auto& typed) { return Json(typed); }, value);
        }
        _journal.Write("event", {{"name", name}, {"parameters", object}});
    }

    // Only the app id is written; the developer key never reaches the file. This has to come
    // before Start, which is where the listener is called.
    void Initialize(std::string_view, std::string_view appId, Listener listener) override {
        _listener = std::move(listener);
        _journal.Write("attribution_init", {{"app_id", appId}});
    }
    void SetDebug(bool debug) override { _debug = debug; }
    void ObservePurchases(const PurchaseConnector& connector) override {
        _journal.Write("attribution_purchases", {{"store", connector.store}, {"sandbox", connector.sandbox}});
    }
    void Start() override {
        // Set before the listener runs, so a listener that asks for AttributionId already gets it.
        // The listener has finished by the time Start returns.
        _attributionId = InstallId();
        if (_listener) {
            _listener(Notice::ConversionData, R"({"status":"organic"})");
        }
    }
    std::string AttributionId() const override { return _attributionId; }
    void SetCustomerUserId(std::string_view id) override { _journal.Write("attribution_user_id", {{"value", id}}); }
    void SendEvent(std::string_view name, const Values& values) override {
        _journal.Write("attribution_event", {{"name", name}, {"parameters", ToObject(values)}});
    }
    void LogAdRevenue(const AdRevenue& revenue) override {
        _journal.Write("ad_revenue", {{"network", revenue.monetizationNetwork},
                                      {"mediation", revenue.mediationNetwork},
                                      {"currency", revenue.currency},
                                      {"revenue", revenue.revenue},
                                      {"parameters", ToObject(revenue.parameters)}});
    }
    void Note(std::string_view label, std::string_view data) override {
        if (_debug) {
            _journal.Write("attribution_note", {{"name", label}, {"value", data}});
        }
    }

    bool IsInitialized() const override { return _initialized; }
    Task<> InitializeAsync(std::string environment) override {
        _initialized = true;
        _journal.Write("services_init", {{"environment", environment}});
        return {};
    }
    void SetExternalUserId(std::string_view id) override { _journal.Write("services_user_id", {{"value", id}}); }

private:
    Journal _journal;
    Listener _listener;
    std::string _attributionId;
    bool _debug = false;
    bool _initialized = false;
};

} // namespace

Journal::Journal(std::filesystem::path file, std::uintmax_t limit) : _file(std::move(file)), _limit(limit) {
    Open();
}

void Journal::Open() {
    std::error_code missing;
    if (std::filesystem::exists(_file, missing) && !std::filesystem::is_regular_file(_file, missing)) {
        // A pipe there would hold the game until someone read it, a folder takes nothing: every line is lost.
        _stream = {};
        _size = 0;
        _mayEndMidLine = false;
        return;
    }
    _stream = std::ofstream(_file, std::ios::app);
    _size = std::filesystem::file_size(_file, missing);
    // On failure file_size returns the largest value of its type, which would make the sum in
    // Write wrap round. An unknown size counts as empty instead.
    _size = missing ? 0 : _size;
    _mayEndMidLine = true;
}

bool Journal::MakeWay() {
    const double now = Time::Real();
    if (!_rotation.IsDue(now)) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(_file, _file.string() + ".1", error);
    if (error) {
        // The retry counter also decides what is logged: 1 is the first report, a larger number is
        // a reminder that names the tries, and anything else stays silent.
        if (const int told = _rotation.Failed(now); told == 1) {
            Log::Error("[Journal] {} can't make way for new records ({}); they are lost until it can.", _file.string(),
                       error.message());
        } else if (told > 1) {
            Log::Error("[Journal] {} still can't make way for new records ({}), after {} more tries.", _file.string(),
                       error.message(), told);
        }
        return false;
    }
    if (_rotation.Succeeded() > 0) {
        Log::Info("[Journal] {} made way for new records again.", _file.string());
    }
    // The old stream still belongs to the renamed file, so a new one must be opened before the
    // next line is written.
    Open();
    return true;
}

bool Journal::EndsMidLine() const {
    std::ifstream file(_file, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so tellg is its size. An empty or unreadable file counts as
    // not cut.
    if (!file || file.tellg() <= 0) {
        return false;
    }
    file.seekg(-1, std::ios::end);
    char last = '\n';
    return file.get(last) && last != '\n';
}

void Journal::Write(std::string_view kind, const Json& details) {
    Json entry = {{"time", Time::UnixSeconds()}, {"kind", kind}};
    // A member of `details` called "time" or "kind" replaces the value set above.
    entry.update(details);
    std::string line = PrintJson(entry) + '\n';
    // With the default limit, 4,999,950 bytes in the file and a line of 80 make 5,000,030: the
    // file is moved aside and the line starts a new one, with `_size` back at 0.
    if (_size + line.size() > _limit && !MakeWay()) {
        return; // the file keeps to its limit: what it has is older, and as worth keeping
    }
    // A line that a full disk cut, in this run or an earlier one, stays as it is; the next starts below it.
    _stream.clear();
    // The flag is taken down as it is read, so the last byte is looked up once after each Open and
    // not for every line.
    if (std::exchange(_mayEndMidLine, false) && EndsMidLine()) {
        line.insert(line.begin(), '\n');
    }
    // The flush brings out a refusal by the disk now, while the check below can still react to it.
    _stream << line << std::flush;
    if (!_stream) {
        Open(); // drops what the disk refused; the next line looks at how the file ends
        return;
    }
    _size += line.size();
}

void InstallJournalProviders(const std::filesystem::path& file) {
    const auto providers = std::make_shared<JournalProviders>(file);
    Provider<AnalyticsBackend>::Install(providers);
    Provider<AttributionBackend>::Install(providers);
    Provider<ServiceLayer>::Install(providers);
}

} // namespace tolvane
