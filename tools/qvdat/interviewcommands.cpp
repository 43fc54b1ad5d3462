// The interview content commands: compile-topics packs the steps panel's topic list into the
// entry form; check-interview is the build's check of every script and topic of the module
// data files; questions without an entry lists every question of every script.
#include "interviewcheck.h"
#include "qvdat.h"

#include "script/compiledscript.h"
#include "storage/datafile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace qvdat {

// Topics.ivs to the Topics entry: each line trimmed, empty lines and "/" comments dropped, as
// NUL-terminated lines closed by one empty line.
int cmdCompileTopics(const Args& args) {
    if (args.size() != 2)
        return usage("compile-topics");
    std::ifstream in(args[0], std::ios::binary);
    if (!in)
        return fail(1, args[0] + ": cannot read the topic list");
    std::string entry;
    std::string line;
    int number = 0;
    int rows = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '/')
            continue;
        line.erase(0, start);
        if (std::count(line.begin(), line.end(), '|') != 3)
            return fail(1, args[0] + ":" + std::to_string(number) +
                               ": a topic is TEXT|LEVEL|TARGET|DONE-FIELD");
        entry += line;
        entry += '\0';
        ++rows;
    }
    if (!rows)
        return fail(1, args[0] + ": no topics");
    entry += '\0';
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(entry.data(), std::streamsize(entry.size()));
    out.close();
    if (!out)
        return fail(1, args[1] + ": cannot write");
    return 0;
}

// check-interview [--calc CODE=LIBRARY]... [--targets FILE]... DATAFILE...
int cmdCheckInterview(const Args& args) {
    InterviewCheck check;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (args[i] == "--calc" || args[i] == "--targets") {
            if (i + 1 >= args.size())
                return usage("check-interview");
            const std::string value = args[++i];
            if (args[i - 1] == "--targets") {
                if (!check.AddRequiredTargets(value, error))
                    return fail(1, error);
                continue;
            }
            const auto eq = value.find('=');
            if (eq == std::string::npos)
                return usage("check-interview");
            if (!check.AddCalculation(value.substr(0, eq), value.substr(eq + 1), error))
                return fail(1, value.substr(eq + 1) + ": " + error);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty())
        return usage("check-interview");
    for (const std::string& file : files) {
        std::string error;
        if (!check.AddDataFile(file, error))
            return fail(1, error);
    }
    const int problems = check.Run();
    if (problems)
        return fail(1, std::to_string(problems) + " problem(s) in the interview content");
    std::printf("ok: %d scripts, %d questions\n", check.ScriptCount(), check.QuestionCount());
    return 0;
}

// Every question of every script entry (IV_ and AD_) of a data file, one a line as
// SCRIPT_QUESTION followed by the same columns as the one-entry listing.
int listAllQuestions(const std::string& path) {
    CDataFile file;
    const int r = file.Open(path);
    if (r != 1)
        return fail(1, path + ": " + openError(r));
    for (int i = 0; i < file.GetCount(); ++i) {
        std::string name;
        file.GetName(i, name);
        if (name.rfind("IV_", 0) != 0 && name.rfind("AD_", 0) != 0)
            continue;
        std::string entry(file.GetLength(name), '\0');
        if (!entry.empty() && file.Get(name, entry.data()) != 1)
            return fail(1, path + ": cannot read entry " + name);
        for (const Question& q : CompiledScript::ReadAll(entry.data(), entry.size())) {
            std::printf("%s_%s\tform=%s\tnextAudit=%s\tsetFields=%zu\tnextQuestions=%zu\t"
                        "conditions=%zu\ttext=%zu\n",
                        name.c_str(), q.name.c_str(), q.form.c_str(), q.nextAudit.c_str(),
                        q.setFields.size(), q.nextQuestions.size(), q.conditions.size(),
                        q.text.size());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace qvdat
