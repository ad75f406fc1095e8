#pragma once
// The map-server wizard's script template: a text file of named blocks of
// script text, read into a tree, and the command buffer that the script
// writer fills from the blocks. A block opens on a line holding "//{{"
// with its name between the first two "%" and closes at the next "//}}"
// of its own depth; blank lines are dropped and lines outside blocks
// ignored. A nested block stands in its parent's text as a placeholder
// line "<NAME<" (inside blocks of level 1 always "<COMMAND<"), which the
// output replaces by the block's text, or by the command buffer for
// "COMMAND". Fields are names between two "$". Texts are CP932.
// Owned by the script writer; user-interface thread only.

#include "platform/core/cstring.h"

#include <memory>
#include <utility>
#include <vector>

struct CWizTemplateNode {
    // At most 31 bytes.
    CString m_strName;
    int m_nLevel = 0;
    // Set once the block's text went into the output through a placeholder.
    int m_bUsed = 0;
    // From its opening line to its closing line; empty for the root.
    CString m_strText;
    std::vector<std::unique_ptr<CWizTemplateNode>> m_children;
};

// A field's name (without its "$") and its value.
using CTemplateField = std::pair<const char*, CString>;

class CWizTemplate {
public:
    enum SaveResult : int { kSaved, kUnknownBlock, kWriteFailed };

    // Reads the template; FALSE when the file cannot be opened or read.
    BOOL Open(const CString& path);
    // The text of the first block of the name (without regard to case,
    // the deepest first); FALSE when there is none.
    BOOL GetText(const char* name, CString& text) const;
    // Puts the text in front of or behind the command buffer; the buffer's
    // new length.
    int AppendCommand(const CString& text, BOOL bPrepend);
    void EmptyCommands() { m_strCommands.Empty(); }
    // Builds the output from the top-level blocks and writes it with CR LF
    // line ends through a temporary file in the target's folder, so that a
    // failure leaves an older file whole. A placeholder that names no block
    // ends the build (it would be found again and again).
    SaveResult Save(const CString& path);

    // Replaces every occurrence left to right without looking into what
    // was put in; FALSE when there was none.
    static BOOL Replace(CString& text, const CString& find, const CString& replacement);
    // Each "$NAME$" of the fields becomes its value, in one pass, so that a
    // value holding another field's name stays as it is.
    static void FillFields(CString& text, const std::vector<CTemplateField>& fields);

private:
    const CWizTemplateNode* Find(const CWizTemplateNode& node, const CString& name) const;
    // FALSE when a placeholder names no block.
    BOOL BuildChildren(CWizTemplateNode& parent, CString& output);

    CString m_strPath;
    std::unique_ptr<CWizTemplateNode> m_pRoot;
    CString m_strCommands;
};
