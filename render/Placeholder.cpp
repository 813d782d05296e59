// SPDX-License-Identifier: GPL-3.0-or-later
// render/ turns a design or a recipe into pictures; the command line, the
// batch and the editor's save call it. Until its first source arrives, this
// file gives the library something to build.
