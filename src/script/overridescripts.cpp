/*
 * Writes one audit script per active module, with a question for each overridden or estimated
 * field in any copy of its forms. Write opens each file and adds the framing tags. WriteModule
 * walks forms, copies and fields, and Question builds each question block around the page that
 * PageText produces. Questions are numbered from 0 in each file, and each names the next number as
 * its Next Audit.
 */
#include "script/overridescripts.h"

#include "script/moduleset.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <fstream>

namespace {

// The estimate flag picks the alert title, the body text and the name of the Yes button. The
// hidden input names the field as FORM.FIELD(k), so the page refers to that element.
std::string PageText(bool estimate, const std::string& form, const std::string& field, int k,
                     bool efileable) {
    std::string t;
    t += std::string("<center><H4><i><img src=IDB_HTMLROUND background text=\"") +
         (estimate ? "Yellow Alert - Estimated Field" : "Red Alert - Overridden Field") +
         "\"></i></H4></center>\n";
    t += "<FONT size=3>\n";
    t += "<DL>\n";
    if (estimate) {
        t += "<DT><FONT SIZE=5 ><b>Y</b></FONT>ou have marked a field as an estimated value. ";
        t += "Instead of waiting for all your tax documents, you can enter estimated values in "
             "your return, ";
        t += "and set the estimated flag on each estimated field. However, before filing your "
             "actual return, be sure ";
        t += "to update these estimates with the actual numbers, and clear the estimated flag.";
    } else {
        t += "<DT><FONT SIZE=5 ><b>Y</b></FONT>ou have overridden a calculated value! Directly "
             "overriding a calculated \n";
        t += "value is NOT recommended. ";
        if (efileable)
            t += " This return will not be able to be electronically filed with an overridden "
                 "field. \n";
        t += "Clearing the overridden calculation will allow the field to calculate correctly.\n";
    }
    t += "<input type=hidden size=13 field=" + form + "." + field + "(" + std::to_string(k) +
         ")>\n\n";
    t += "<p>\n";
    t += estimate ? "Do you wish to clear the estimated flag from this field?\n"
                  : "Do you wish to clear the overridden value?\n";
    t += "</dl>\n";
    t += "<p>\n";
    t += "<CENTER>\n";
    t += std::string("<INPUT  rollover disable focus  type=button name=") +
         (estimate ? "ID_CLEAR_ESTIMATE" : "ID_CLEAR_OVERRIDE") +
         " src=\"IDB_SLTBTN\" text=\"Yes\" color=#E6E4DC rocolor=#FFFFFF >\n";
    t += "<INPUT rollover disable focus type=button name=IDC_CONTINUE src=\"IDB_SLTBTN\" "
         "text=\"No\" color=#E6E4DC rocolor=#FFFFFF >\n";
    t += "</Center></H4>\n";
    t += "</FONT>\n";
    return t;
}

std::string FormName(CFormManager* fm, int form) {
    // The name is read into a 64-byte buffer that is zeroed beforehand.
    char buffer[64] = {};
    fm->GetFormName(buffer, sizeof buffer, form);
    return buffer;
}

std::string FieldName(CFormManager* fm, int form, int field) {
    char buffer[64] = {};
    fm->GetFieldName(buffer, sizeof buffer, form, field);
    return buffer;
}

void WriteModule(std::ofstream& out, CFormManager* fm, bool overrides, bool estimates,
                 bool efileable) {
    // The counter runs across all forms and copies of the module, so the question numbers in one
    // file have no gaps.
    long n = 0;
    for (int form = 1; form <= fm->GetFormCount(); ++form) {
        for (int ordinal = 1; ordinal <= fm->GetCopyCount(form); ++ordinal) {
            CFormCopy* copy = fm->GetFormCopy(form, ordinal);
            // A missing copy skips all of its fields through the loop condition.
            for (int number = 1; copy && number <= fm->GetFieldCount(form); ++number) {
                CField* field = copy->GetField(number);
                if (!field)
                    continue;
                const bool overridden = overrides && field->TestFlag(FF_OVERRIDDEN);
                const bool estimated = estimates && field->TestFlag(FF_ESTIMATED);
                // Pass 0 writes the override alert and pass 1 the estimate alert. A field that is
                // both gets two questions, the override first.
                for (int pass = 0; pass < 2; ++pass) {
                    if (!(pass == 0 ? overridden : estimated))
                        continue;
                    out << OverrideScripts::Question(n++, pass == 1, FormName(fm, form),
                                                     FieldName(fm, form, number),
                                                     field->GetElementIndex(), ordinal, efileable);
                }
            }
        }
    }
}

} // namespace

// The Name OverrideN and the Next Audit OverrideN+1 chain the questions together, e.g. n = 3 gives
// Override3, which points at Override4.
std::string OverrideScripts::Question(long n, bool estimate, const std::string& form,
                                      const std::string& field, int k, int ordinal,
                                      bool efileable) {
    std::string q;
    q += "<Question>\n\n";
    q += "<Name>\n";
    q += "Override" + std::to_string(n) + "\n\n";
    q += "<Text>\n";
    q += PageText(estimate, form, field, k, efileable);
    q += "</Text>\n\n";
    q += "<HelpID>\n\n";
    q += "<rhControls>\n";
    q += "~ID_CONTINUE\n\n";
    q += "<lhImages>\n";
    q += estimate ? "IDB_YELLOWALERT\n\n" : "IDB_OVERRIDE\n\n";
    q += "<Conditions>\n";
    q += "TRUE\n";
    q += "</Conditions>\n\n";
    q += "<Windows>\n";
    // ID_HTMLWND in this list is what makes Show treat the question as a page.
    q += "ID_HTMLWND,ID_FORMWND,ID_HELPWND,ID_HISTORYWND\n\n";
    q += "<Next Audit>\n";
    q += "Override" + std::to_string(n + 1) + "\n\n";
    q += "<Form>\n";
    // The form line names the copy by its ordinal, so the alert opens the copy that holds the
    // field.
    q += form + "," + std::to_string(ordinal) + "\n\n";
    q += "</Question>\n\n";
    return q;
}

void OverrideScripts::Write(const qv::ModuleSet& modules, const std::string& folder, bool overrides,
                            bool estimates, bool efileable) {
    for (int position = 1; position <= modules.Count(); ++position) {
        CFormManager* fm = modules.FormManager(position);
        if (!modules.IsActive(position) || !fm)
            continue;
        // The federal module's file uses "US" and the others use their code, e.g.
        // AD_USOverrides.ivs or AD_ILOverrides.ivs.
        const std::string code = position == 1 ? "US" : modules.Code(position);
        // Binary, so that the lines end in "\n" alone wherever the program runs.
        std::ofstream out(folder + "AD_" + code + "Overrides.ivs",
                          std::ios::binary | std::ios::trunc);
        if (!out)
            continue;
        // Every file gets the same comment line, whichever module it is for.
        out << "<Script>// IV_USOverrides.ivs\n"
            << "\n"
            << "\n";
        WriteModule(out, fm, overrides, estimates, efileable);
        out << "</Script>\n";
    }
}
