#include "uCopyright.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One notice for each library the program links; the build's CMakeLists names them.
const char* const LibraryNotices[] = {
    "Qt 6\n"
    "Copyright (C) The Qt Company Ltd. and other contributors.\n"
    "\n"
    "This program uses the Qt Core, Qt GUI, Qt Widgets, Qt Print Support, Qt SQL and Qt "
    "Network libraries under the terms of the GNU Lesser General Public License version 3 "
    "(LGPL v3), and the Qt Charts library under the terms of the GNU General Public License "
    "version 3 (GPL v3). The Qt libraries are linked dynamically and may be replaced with "
    "modified versions. Their complete source code can be obtained from https://download.qt.io/ "
    "or as the source packages of your Linux distribution. The licence texts are at "
    "https://www.gnu.org/licenses/.",

    "libcurl\n"
    "COPYRIGHT AND PERMISSION NOTICE\n"
    "\n"
    "Copyright (c) 1996 - 2023, Daniel Stenberg, <daniel@haxx.se>, and many contributors, see "
    "the THANKS file.\n"
    "\n"
    "All rights reserved.\n"
    "\n"
    "Permission to use, copy, modify, and distribute this software for any purpose with or "
    "without fee is hereby granted, provided that the above copyright notice and this "
    "permission notice appear in all copies.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT OF THIRD PARTY RIGHTS. IN NO EVENT SHALL THE AUTHORS OR "
    "COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN "
    "ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
    "SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.\n"
    "\n"
    "Except as contained in this notice, the name of a copyright holder shall not be used in "
    "advertising or otherwise to promote the sale, use or other dealings in this Software "
    "without prior written authorization of the copyright holder.",

    "libzip\n"
    "Copyright (C) 1999-2020 Dieter Baron and Thomas Klausner\n"
    "\n"
    "Redistribution and use in source and binary forms, with or without modification, are "
    "permitted provided that the following conditions are met:\n"
    "1. Redistributions of source code must retain the above copyright notice, this list of "
    "conditions and the following disclaimer.\n"
    "2. Redistributions in binary form must reproduce the above copyright notice, this list of "
    "conditions and the following disclaimer in the documentation and/or other materials "
    "provided with the distribution.\n"
    "3. The names of the authors may not be used to endorse or promote products derived from "
    "this software without specific prior written permission.\n"
    "\n"
    "THIS SOFTWARE IS PROVIDED BY THE AUTHORS \"AS IS\" AND ANY EXPRESS OR IMPLIED WARRANTIES, "
    "INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR "
    "A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE AUTHORS BE LIABLE FOR ANY "
    "DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT "
    "NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR "
    "PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER "
    "IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY "
    "WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.",

    "qpdf\n"
    "Copyright (C) 2005-2022 Jay Berkenbilt\n"
    "\n"
    "Licensed under the Apache License, Version 2.0 (the \"License\"); you may not use this "
    "file except in compliance with the License. You may obtain a copy of the License at "
    "http://www.apache.org/licenses/LICENSE-2.0\n"
    "\n"
    "Unless required by applicable law or agreed to in writing, software distributed under the "
    "License is distributed on an \"AS IS\" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY "
    "KIND, either express or implied. See the License for the specific language governing "
    "permissions and limitations under the License.",

    "zlib\n"
    "Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler\n"
    "\n"
    "This software is provided 'as-is', without any express or implied warranty. In no event "
    "will the authors be held liable for any damages arising from the use of this software.\n"
    "\n"
    "Permission is granted to anyone to use this software for any purpose, including "
    "commercial applications, and to alter it and redistribute it freely, subject to the "
    "following restrictions:\n"
    "1. The origin of this software must not be misrepresented; you must not claim that you "
    "wrote the original software. If you use this software in a product, an acknowledgment in "
    "the product documentation would be appreciated but is not required.\n"
    "2. Altered source versions must be plainly marked as such, and must not be misrepresented "
    "as being the original software.\n"
    "3. This notice may not be removed or altered from any source distribution.",

    "libjpeg\n"
    "This software is based in part on the work of the Independent JPEG Group.\n"
    "\n"
    "Copyright (C) 1991-2020, Thomas G. Lane, Guido Vollbeding.\n"
    "Copyright (C) 2009-2023, D. R. Commander and the other libjpeg-turbo contributors.\n"
    "The JPEG library is used under the IJG licence, the Modified (3-clause) BSD licence and "
    "the zlib licence.",

    "SQLite\n"
    "The author disclaims copyright to this source code. SQLite is in the public domain. In "
    "place of a legal notice, here is a blessing:\n"
    "May you do good and not evil.\n"
    "May you find forgiveness for yourself and forgive others.\n"
    "May you share freely, never taking more than you give.",
};

const QString NoticeSeparator = QString(72, u'-');
} // namespace

QString ProgramCopyrightLine()
{
    return TranslateText("Copyright (C) 2026 the PROGRAM_NAME authors");
}

QString CopyrightNoticesText()
{
    QString text = TranslateText("PROGRAM_NAME") + "\n" + ProgramCopyrightLine() + "\n";
    for (const char* notice : LibraryNotices)
        text += "\n" + NoticeSeparator + "\n\n" + QString::fromUtf8(notice) + "\n";
    return text;
}

TfrmCopyright::TfrmCopyright(QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , lblTitle(NewFormHeading(this))
    , memCopyrightNotices(new QPlainTextEdit(CopyrightNoticesText(), this))
    , btnHelp(new QPushButton(TranslateText("Help"), this))
    , ElGraphicButton1(new QPushButton(TranslateText("OK"), this))
{
    setObjectName("frmCopyright");
    setWindowTitle(TranslateText("PROGRAM_NAME: Copyright Notices"));
    PaintFormWhite(this);
    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);
    lblTitle->setText(TranslateText("Copyright Notices"));
    memCopyrightNotices->setObjectName("memCopyrightNotices");
    memCopyrightNotices->setReadOnly(true);
    memCopyrightNotices->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnHelp->setObjectName("btnHelp");
    ElGraphicButton1->setObjectName("ElGraphicButton1");
    btnHelp->setAutoDefault(false);
    ElGraphicButton1->setDefault(true);

    auto* header = new QHBoxLayout;
    header->addWidget(lblTitle, 1);
    header->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(ElGraphicButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(memCopyrightNotices, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(ElGraphicButton1, &QPushButton::clicked, this, [this] { done(mrOK); });
}
