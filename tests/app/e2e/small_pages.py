"""Small article pages built in the tests, each made to show one behaviour.

They keep the markup that the site selectors look for, in a page with a head, a script and some
navigation around it, but otherwise only what the behaviour under test needs.
"""


def page(*parts, head=""):
    return (
        "<!DOCTYPE html>\n<html>\n<head>\n" + head
        + "<title>站点标题</title>\n<script>var ready = 1 < 2;</script>\n</head>\n<body>\n"
        + '<div class="nav"><a href="/">首页</a></div>\n'
        + "\n".join(parts)
        + '\n<div class="footer">版权所有</div>\n</body>\n</html>\n'
    )


def csdn_title(text):
    return f'<h1 class="title-article" id="articleContentId">{text}</h1>'


def csdn_body(markup):
    return (f'<article class="baidu_pl">\n<div id="content_views" class="markdown_views">\n'
            f"{markup}\n</div>\n</article>")


def bbsmax_title(text):
    return f'<h1 class="title">{text}</h1>'


def bbsmax_body(markup):
    return f'<div class="post-content">\n{markup}\n</div>'
