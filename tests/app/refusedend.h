#pragma once
// The program's end put to the person while the document holds changes of
// its own, so that its question ("... への変更を保存しますか?") comes last of
// all the questions of ファイル > 終了. The boxes are answered as the test
// says; at the test's end the question is answered いいえ and the program
// closed.

#include "app/menuuser.h"
#include "app/programrun.h"

#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/document.h"
#include "support/messageboxrecorder.h"

#include <string>
#include <vector>

// The document's question as the person reads it.
inline std::string DocumentQuestion(const CDocument& doc)
{
    return platform::text::Cp932ToUtf8(doc.GetTitle().view()) + " への変更を保存しますか?";
}

class DocumentAskedAtTheEnd {
public:
    explicit DocumentAskedAtTheEnd(ProgramRun& run) : m_run(run), m_doc(*run.Frame()->GetActiveDocument())
    {
        m_doc.SetModifiedFlag();
    }
    ~DocumentAskedAtTheEnd()
    {
        m_boxes.Answer(IDNO);
        m_run.Close();
    }
    DocumentAskedAtTheEnd(const DocumentAskedAtTheEnd&) = delete;
    DocumentAskedAtTheEnd& operator=(const DocumentAskedAtTheEnd&) = delete;

    // ファイル > 終了 with every box answered so: false when the row is not
    // there. The boxes it showed are Asked().
    bool End(int nAnswer)
    {
        m_boxes.Clear();
        m_boxes.Answer(nAnswer);
        return programtest::ChooseMenuRow(m_run.Frame(), ID_APP_EXIT);
    }
    const std::vector<std::string>& Asked() const { return m_boxes.Texts(); }
    // Whether the boxes were the document's question alone.
    bool AskedTheDocumentAlone() const { return Asked() == std::vector<std::string>{DocumentQuestion(m_doc)}; }

private:
    ProgramRun& m_run;
    CDocument& m_doc;
    wintest::MessageBoxRecorder m_boxes;
};
