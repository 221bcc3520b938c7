"""The five supported sites' fixture pages and the exact files that saving them must give.

The expected Markdown follows from the site's selectors, the body clean-up (link tags go but
their text stays, every <br> becomes a line feed) and the converter's rules. In the bodies each
block element begins and ends with text or holds a single element, so the result is the same
whether or not the HTML serialiser puts line breaks between elements.
"""

CSDN_PATH = "blog.csdn.net/qq_39487/article/details/107908311.html"
CSDN_FILE = "C智能指针sharedptr与uniqueptr详解.md"
CSDN_MARKDOWN = (
    "#C智能指针sharedptr与uniqueptr详解"
    # The link's text stays in the sentence; the recommended <article> after the body is no part.
    "\n在 C++ 中手动管理内存很容易出错，**智能指针**可以自动释放资源。详细说明见cppreference 文档。\n"
    "\n## 一、shared_ptr\n"
    "\n`shared_ptr` 采用**引用计数**，最后一个持有者销毁时释放对象：\n"
    "\n```\n"
    "#include &lt;memory&gt;\n"
    "int main() {\n"
    "    auto p = std::make_shared&lt;int&gt;(42);\n"
    "    return *p &lt; 0 ? 1 : 0;\n"
    "}"
    "\n```\n"
    "\n## 二、unique_ptr 的特点\n"
    "\n- 独占所有权，不能复制，只能**移动**。"
    "\n- 用 `std::make_unique` 创建（C++14 起）"
    "\n- 开销与裸指针相同\n"
    '\n<img src="https://img-blog.csdnimg.cn/20200810101230123.png" alt="在这里插入图片描述">\n'
    # Only the first line of a quotation is marked; the quoted paragraph starts on its own line.
    "\n> \n注意：不要用同一个裸指针初始化两个 shared_ptr。\n\n"
)

BBSMAX_PATH = "www.bbsmax.com/A/kvJ3wL1Gzg.html"
BBSMAX_FILE = "Linux下查看端口占用的几种方法.md"
BBSMAX_MARKDOWN = (
    "#Linux下查看端口占用的几种方法"
    "\n排查服务启动失败时，经常要先确认**端口**是否已被占用。\n"
    "\n### 方法一：ss\n"
    "\n```\nss -lntp | grep :8080\n\n```\n"
    "\n### 方法二：lsof\n"
    "\n输出里的 `PID` 就是占用端口的进程，*注意*需要 root 权限，~~netstat 已不推荐~~。\n"
    "\n|命令|所属软件包\n|------\n"
    "|ss|iproute2\n"
    "|lsof|lsof\n"
    "\n1. 找到 PID\n1. 用 `kill` 结束进程\n"
    "\n原文：端口排查笔记\n"
)

CNBLOGS_PATH = "www.cnblogs.com/zhangsan/p/14235813.html"
CNBLOGS_FILE = "Git分支合并策略小结.md"
CNBLOGS_MARKDOWN = (
    "#Git分支合并策略小结"
    "\n团队协作时，**合并策略**决定了提交历史的样子。\n本文对比三种常见做法。\n"
    "\n## merge 与 rebase\n"
    "\n- merge：保留分支结构\n- rebase：历史是一条直线\n- squash：把多个提交压成一个\n"
    "\n```\ngit checkout main\ngit merge --no-ff feature/login\n```\n"
    "\n> \n已经推送到远端的分支不要 rebase。\n\n"
    # <abbr> is no link: it stays as it is, and the text after it too.
    '\n参考：git-merge 文档，以及 <abbr title="Pull Request">PR</abbr> 的审阅规范。\n'
    # The rule <hr /> is serialised as <hr>, which the converter does not take for a rule.
    "\n（完）\n"
)

ZHIHU_PATH = "zhuanlan.zhihu.com/p/157123456.html"
ZHIHU_FILE = "Rust所有权入门move与borrow.md"
ZHIHU_MARKDOWN = (
    "#Rust所有权入门move与borrow"
    "\nRust 用**所有权**在编译期管理内存，不需要垃圾回收。\n"
    "\n## 1. move 语义\n"
    "\n把 `String` 赋给另一个变量时，所有权会**转移**：\n"
    '\n```\nlet s1 = String::from("hello");\nlet s2 = s1;\n\n```\n'
    # The figure and its caption lie outside every block element and are dropped.
    "\n## 2. 借用\n"
    "\n> 借用规则：任意时刻，要么只有一个可变引用，要么有多个不可变引用。\n"
    "\n更多细节参见 The Rust Book 第四章。\n"
)

WECHAT_PATH = "mp.weixin.qq.com/s/Xy3kPq9TnR4aJ1cV0bL2Mw.html"
WECHAT_FILE = "用Python批量重命名文件.md"
WECHAT_MARKDOWN = (
    "#用Python批量重命名文件"
    # The body holds the title heading too, whose text stands on its own indented line.
    "\n# \n" + " " * 12 + "用 Python 批量重命名文件\n" + " " * 10 + "\n"
    "\n整理照片时，经常需要把一批文件改成统一的名字。\n"
    "\n下面的脚本只用到**标准库**，**不需要**安装任何依赖。\n"
    "\n## 第一步：列出文件\n"
    # A code block made of one code element per line keeps the tags between them.
    '\n```\nimport os</code><code>print(os.listdir("."))\n```\n'
    # A paragraph holding only a line break.
    "\n\n\n"
    "\n## 第二步：检查结果\n"
    "\n1. 先在副本上试运行；\n1. 确认**扩展名**没有写错。\n"
)

# (site, path of the page on the test server, file name, file content)
SITES = [
    ("CSDN", CSDN_PATH, CSDN_FILE, CSDN_MARKDOWN),
    ("bbsmax", BBSMAX_PATH, BBSMAX_FILE, BBSMAX_MARKDOWN),
    ("cnblogs", CNBLOGS_PATH, CNBLOGS_FILE, CNBLOGS_MARKDOWN),
    ("Zhihu", ZHIHU_PATH, ZHIHU_FILE, ZHIHU_MARKDOWN),
    ("WeChat", WECHAT_PATH, WECHAT_FILE, WECHAT_MARKDOWN),
]
