#pragma once
// A test's message boxes answered and noted: while a recorder lives, no
// box shows; each one is answered with the recorder's answer, and its
// text, caption (UTF-8) and type (MB_...) are noted, oldest first. The
// answerer is the process's, so one recorder answers at a time (a program
// test's ProgramRun also takes it away when the program closes), and the
// real boxes come back when it goes. User-interface thread only.

#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <string>
#include <utility>
#include <vector>

namespace wintest {

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int nAnswer = IDOK) : m_nAnswer(nAnswer)
    {
        SetMessageBoxAnswerer([this](const CMessageBoxRequest& request) {
            m_texts.push_back(platform::text::Cp932ToUtf8(request.text.view()));
            m_captions.push_back(platform::text::Cp932ToUtf8(request.caption.view()));
            m_types.push_back(request.nType);
            if (!m_inTurn.empty()) {
                const int answer = m_inTurn.front();
                m_inTurn.erase(m_inTurn.begin());
                return answer;
            }
            return m_nAnswer;
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxAnswerer(nullptr); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The answer to the boxes from now on: IDOK, IDYES, IDNO ...
    void Answer(int nAnswer) { m_nAnswer = nAnswer; }
    // The answers to the next boxes, one each in turn; the boxes after
    // them get the answer above.
    void AnswerInTurn(std::vector<int> answers) { m_inTurn = std::move(answers); }

    const std::vector<std::string>& Texts() const { return m_texts; }
    // The caption and the type of each box noted, in the same order.
    const std::vector<std::string>& Captions() const { return m_captions; }
    const std::vector<UINT>& Types() const { return m_types; }
    // Forgets the boxes noted so far.
    void Clear()
    {
        m_texts.clear();
        m_captions.clear();
        m_types.clear();
    }

private:
    int m_nAnswer;
    std::vector<int> m_inTurn;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_captions;
    std::vector<UINT> m_types;
};

} // namespace wintest
