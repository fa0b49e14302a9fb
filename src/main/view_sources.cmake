# The window's views: the window view, the title strip and edges, the page
# router, the notices and the window's own pages, with the record the side
# rail is drawn from.
file(GLOB MAIN_VIEW_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/view*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/title_strip*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/router*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notices_view*.cpp)
target_sources(tw_main PRIVATE ${MAIN_VIEW_SOURCES})
target_link_libraries(tw_main PUBLIC tw_rail tw_widgets tw_about tw_library tw_transfer tw_news_view tw_articles_view)
